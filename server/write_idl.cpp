// vellum_idl: VellumServer.idl as the member tables describe the library
// (usage in server/generated_file.h).

#include "vellum/server/generated_file.h"
#include "vellum/server/idl_text.h"

int main(int argc, char** argv)
{
    return vellum::server::generated_file_main(argc, argv, "vellum_idl", "update_idl", vellum::server::idl_text);
}
