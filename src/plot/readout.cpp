#include "plot/readout.h"

#include "common/fixed_point.h"
#include "ui/look.h"

namespace kurvo::plot {

QString readoutResetText()
{
    return QStringLiteral("Co-ordinates: ----------------------");
}

QString readoutText(float x, float y)
{
    const std::string separator = ui::userDecimalSeparatorUtf8();
    auto text = [&](float v) { return QString::fromStdString(FixedPoint::fromDouble(v).toText(separator)); };
    return QStringLiteral("Co-ordinates: (%1, %2)").arg(text(x), text(y));
}

} // namespace kurvo::plot
