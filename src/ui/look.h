#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <string>

namespace kurvo::ui {

// The user's decimal separator, from the system's number settings.
QString userDecimalSeparator();
std::string userDecimalSeparatorUtf8();

// Tahoma at the given size, or the Tahoma-compatible font from Debian's fonts-wine,
// or a plain sans where neither is present.
QFont tahoma(double pointSize, bool bold = false);

// Kurvo's own artwork, drawn by the program.
QIcon windowIcon();                 // crossing red, blue and magenta curves on black; 32 and 48 px
QPixmap windowIconPixmap(int size); // the same picture, drawn at any size
QPixmap bannerPixmap();             // 150 x 40: the title in red on dark blue
QPixmap zoomInPixmap();             // 40 x 40: magnifying glass, red plus, dark yellow ground
QPixmap zoomOutPixmap();            // 40 x 40: magnifying glass, red minus, dark yellow ground

} // namespace kurvo::ui
