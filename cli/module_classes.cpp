/*
 * Walks a module's type library and collects the identifier of each coclass in it as text. A
 * library that doesn't load gives an empty list and an entry that can't be read is skipped, so
 * callers see no failure.
 */
#include "vellum/cli/module_classes.h"

#include "vellum/com/com_ptr.h"
#include "vellum/com/ole_text.h"
#include "vellum/com/system.h"

namespace vellum::cli {

std::vector<std::u16string> module_classes(const std::filesystem::path& module)
{
    std::vector<std::u16string> classes;
    const std::u16string path = module.u16string();
    com::ComPtr<ITypeLib> library;
    if (FAILED(LoadTypeLib(com::ole_text(path.c_str()), library.put()))) {
        return classes;
    }
    for (UINT index = 0; index < library->GetTypeInfoCount(); ++index) {
        TYPEKIND kind{};
        com::ComPtr<ITypeInfo> type;
        if (FAILED(library->GetTypeInfoType(index, &kind)) || kind != TKIND_COCLASS ||
            FAILED(library->GetTypeInfo(index, type.put()))) {
            continue;
        }
        TYPEATTR* attributes = nullptr;
        if (SUCCEEDED(type->GetTypeAttr(&attributes))) {
            // A braced GUID is 38 characters long, and the terminating null makes 39.
            OLECHAR text[39];
            StringFromGUID2(attributes->guid, text, 39);
            classes.push_back(com::text_of(text));
            // The attributes belong to the type information and go back to it once the identifier
            // has been copied out.
            type->ReleaseTypeAttr(attributes);
        }
    }
    return classes;
}

} // namespace vellum::cli
