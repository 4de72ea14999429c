// Arbitrary text as a stored layout: parsed, then applied to a form with every control class
// the saver's layouts use available (the GIF control, the extended timer and the archive
// component included), so the pictures stored in a layout reach their readers too. Errors
// are fine; crashes, hangs and leaks are not.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/support/FuzzSupport.h"
#include "platform/core/Exception.h"
#include "platform/core/MemoryBudget.h"
#include "platform/layout/LayoutReader.h"
#include "platform/ui/Form.h"
#include "shell/SaverClasses.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetMemoryCeiling(fuzz::PictureBudget);
    fuzz::StartHeadlessApplication();
    Saver::RegisterClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TForm form(nullptr);
    try {
        ReadLayout(&form, std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Exception& error) {
        fuzz::ReportCaught(error);
    }
    return 0;
}
