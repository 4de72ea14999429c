// The windows' stored layouts survive being written out and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/Resources.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/LayoutWriter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "shell/FrmInfo.h"
#include "shell/SaverForm.h"
#include "platform/headless/HeadlessSession.h"


namespace {
// Reads the resource into one form, writes it out as text, reads that text into a second, fresh
// form and writes it again; the two texts must match. The first text is returned for the tests to
// search.
template <class Form>
std::string RoundTrip(const char* resource)
{
    Form first(nullptr);
    ReadLayoutResource(&first, resource);
    const std::string written = WriteLayout(&first);
    Form second(nullptr);
    ReadLayout(&second, written);
    const std::string again = WriteLayout(&second);
    // Compared line by line, so a failure names the line instead of printing the picture.
    size_t line = 1, a = 0, b = 0;
    while (a < written.size() || b < again.size()) {
        // The min turns npos into the text's size, so a last line without a newline is still
        // compared: for ab, newline, cd the line ends are 2 and 5.
        const size_t ea = std::min(written.find('\n', a), written.size());
        const size_t eb = std::min(again.find('\n', b), again.size());
        if (written.compare(a, ea - a, again, b, eb - b) != 0) {
            ADD_FAILURE() << "line " << line << ": " << written.substr(a, std::min<size_t>(ea - a, 80)) << " / "
                          << again.substr(b, std::min<size_t>(eb - b, 80));
            // One inserted line would make those after it differ too, so only the first difference
            // is reported. ADD_FAILURE does not leave the function, so the caller's searches still
            // run.
            break;
        }
        a = ea + 1;
        b = eb + 1;
        ++line;
    }
    return written;
}
}  // namespace

TEST(StoredLayouts, SaverWindowLayoutRoundTrips)
{
    THeadlessSession app;
    const std::string text = RoundTrip<TSaverForm>("TSaverForm");
    EXPECT_NE(text.find("OnMouseMove = FormMouseMove"), std::string::npos);
    EXPECT_NE(text.find("FormStyle = fsStayOnTop"), std::string::npos);
    EXPECT_NE(text.find("WindowState = wsMaximized"), std::string::npos);
    EXPECT_EQ(text.find("KeyPreview"), std::string::npos) << "a default value is not written";
}

TEST(StoredLayouts, AboutWindowLayoutRoundTripsWithItsPicture)
{
    THeadlessSession app;
    const std::string text = RoundTrip<TFrmInfo>("TFrmInfo");
    // Two texts that both lacked the picture would still match, so its presence is checked
    // separately.
    EXPECT_NE(text.find("Picture.Data = {"), std::string::npos);
    EXPECT_NE(text.find("object Label6: TLabel"), std::string::npos);
}
