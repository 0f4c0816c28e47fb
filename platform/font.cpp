#include "platform/font.hpp"

#include "platform/backend.hpp"

namespace vib {

namespace {
int pixelsOverride = 0;
}

FontDesc DescribeFont(const TFontRec& font, int pixelsPerInch) {
    FontDesc desc;
    desc.Height = FontHeightFor(font.Size, pixelsPerInch);
    desc.Weight = (font.Style & FontBold) != 0 ? 700 : 400;
    desc.Italic = (font.Style & FontItalic) != 0;
    desc.Underline = (font.Style & FontUnderline) != 0;
    desc.StrikeOut = (font.Style & FontStrikeOut) != 0;
    desc.Charset = font.Charset;
    desc.Face = font.Name.substr(0, MaxFaceNameLength);
    return desc;
}

int ScreenPixelsPerInch() {
    static const int screen = backend::QueryScreenPixelsPerInch();
    return pixelsOverride > 0 ? pixelsOverride : screen;
}

void OverrideScreenPixelsPerInch(int pixelsPerInch) {
    pixelsOverride = pixelsPerInch;
}

}  // namespace vib
