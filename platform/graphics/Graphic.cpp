/*
 * Handles change notification and file access for pictures; the file methods only open a stream
 * and leave the format to the concrete class's stream methods.
 */
#include "platform/graphics/Graphic.h"

#include "platform/core/ClassInfo.h"
#include "platform/files/FileStream.h"

const TClassInfo& TGraphic::StaticClassInfo()
{
    static const TClassInfo info("TGraphic", &TPersistent::StaticClassInfo());
    return info;
}
const TClassInfo& TGraphic::ClassInfo() const { return StaticClassInfo(); }

void TGraphic::Changed()
{
    // Set before the event so that handlers already see Modified() as true.
    FModified = true;
    if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const std::string& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::string& fileName) const
{
    TFileStream stream(fileName, fmCreate);
    SaveToStream(stream);
}
