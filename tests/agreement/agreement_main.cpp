// Runs the agreement cases and writes their lines to a file. Arguments:
// the server module (libVellumServer.so, or VellumServer.dll under Wine)
// and the file to write. On Linux the dispatch cases call our circles'
// own IDispatch; on Windows the platform's standard dispatch made with
// CreateStdDispatch over the circles' type information and vtable. Exits 1
// when the module or a case's set-up fails.

#include <cstdio>

#include "tests/agreement/agreement_cases.h"
#include "vellum/server/guids.h"

#ifdef _WIN32
#include "vellum/windows/standard_dispatch.h"
#else
#include <dlfcn.h>
#endif

namespace {

using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

GetClassObject get_class_object = nullptr;

IDispatch* new_picture()
{
    IClassFactory* factory = nullptr;
    if (FAILED(get_class_object(vellum::server::CLSID_vl_Picture, IID_IClassFactory,
            reinterpret_cast<void**>(&factory)))) {
        return nullptr;
    }
    IDispatch* picture = nullptr;
    factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&picture));
    factory->Release();
    return picture;
}

#ifdef _WIN32
IDispatch* dispatch_of(IDispatch* circle) { return vellum::windows::standard_dispatch_of(*circle); }

bool load(const char* path)
{
    HMODULE module = LoadLibraryA(path);
    get_class_object = module != nullptr ? reinterpret_cast<GetClassObject>(
                                               reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")))
                                         : nullptr;
    return get_class_object != nullptr;
}
#else
IDispatch* dispatch_of(IDispatch* circle)
{
    circle->AddRef();
    return circle;
}

bool load(const char* path)
{
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    get_class_object =
        module != nullptr ? reinterpret_cast<GetClassObject>(dlsym(module, "DllGetClassObject")) : nullptr;
    return get_class_object != nullptr;
}
#endif

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vellum_agreement SERVER-MODULE RESULTS-FILE\n");
        return 1;
    }
    if (!load(argv[1])) {
        std::fprintf(stderr, "cannot load DllGetClassObject from %s\n", argv[1]);
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    CoInitialize(nullptr);
    const bool written = vellum::agreement::write_agreement_cases(out, {new_picture, dispatch_of});
    CoUninitialize();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
