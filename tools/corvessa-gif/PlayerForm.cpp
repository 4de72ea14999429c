#include "tools/corvessa-gif/PlayerForm.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "gif/GIFImage.h"
#include "platform/files/HostPath.h"

using namespace GIFImage;

namespace corvessa_gif {

TPlayerForm::TPlayerForm(TComponent* owner) : TForm(owner), FPicture(new TGIFImage(this))
{
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    SetColor(clBlack);
    FPicture->SetParent(this);
    OnKeyDown = [this](TObject*, uint16_t&, TShiftState) { Close(); };
}

bool TPlayerForm::Open(const TPlayOptions& options)
{
    // Playing is asked for before the load, as a stored layout does: the load then lets
    // the first tick come at once, and frame 1 stays on show for its own delay only.
    FPicture->SetAnimate(true);
    FPicture->SetSpeed(options.Speed);
    FPicture->SetLoop(options.Loop);
    FPicture->SetAutoSize(options.Placement == TPlacement::Natural);
    FPicture->SetStretch(options.Placement == TPlacement::Stretch);
    FPicture->SetStretchRatio(options.Placement == TPlacement::Ratio);
    FPicture->SetCenter(options.Placement == TPlacement::Center);
    FPicture->SetTile(options.Placement == TPlacement::Tile);
    const std::filesystem::path file = std::filesystem::absolute(options.File);
    if (!FPicture->LoadFromFile(SystemPath(file))) return false;
    SetCaption(file.filename().string() + " - corvessa-gif");
    const bool sized = options.Width > 0 && options.Height > 0;
    SetClientWidth(sized ? options.Width : std::max(FPicture->ImageWidth(), 1));
    SetClientHeight(sized ? options.Height : std::max(FPicture->ImageHeight(), 1));
    if (options.Placement != TPlacement::Natural) FPicture->SetBounds(0, 0, ClientWidth(), ClientHeight());
    FOpened = std::chrono::steady_clock::now();
    if (options.Trace) FPicture->OnChange = [this](TObject* sender) { TraceStep(sender); };
    return true;
}

void TPlayerForm::TraceStep(TObject*)
{
    // After a step CurrentFrame names the frame the next step draws.
    const int current = FPicture->CurrentFrame();
    const int shown = current > 1 ? current - 1 : FPicture->FrameCount();
    const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - FOpened;
    std::fprintf(stderr, "step %d %.1f\n", shown, since.count());
}

}  // namespace corvessa_gif
