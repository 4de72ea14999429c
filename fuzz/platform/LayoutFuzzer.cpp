// Arbitrary text as a stored layout: parsed, then applied to a form with every standard
// control class available. Errors are fine; crashes, hangs and leaks are not.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Exception.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/layout/LayoutReader.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        SetBackend(std::make_unique<THeadlessBackend>());
        InitApplication();
        return true;
    }();
    (void)ready;
    TForm form(nullptr);
    try {
        ReadLayout(&form, std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Exception&) {
    }
    return 0;
}
