// vellum_dts: the web package's vellum.d.ts as the member tables describe
// the picture and its shapes (usage in server/generated_file.h), and with
// --names FILE the names each class binds, as JSON, for the web tests.

#include <fstream>
#include <iostream>
#include <string_view>

#include "vellum/server/dts_text.h"
#include "vellum/server/generated_file.h"

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--names") {
        std::ofstream file(argv[2], std::ios::binary);
        file << vellum::server::member_names_json();
        file.close();
        if (!file) {
            std::cerr << "vellum_dts: cannot write " << argv[2] << "\n";
            return 2;
        }
        return 0;
    }
    return vellum::server::generated_file_main(argc, argv, "vellum_dts", "update_dts", vellum::server::dts_text);
}
