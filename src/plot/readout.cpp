#include "plot/readout.h"

#include "common/fixed_point.h"

namespace kurvo::plot {

QString readoutResetText()
{
    return QStringLiteral("Co-ordinates: ----------------------");
}

QString readoutText(float x, float y, std::string_view decimalSeparator)
{
    auto text = [&](float v) { return QString::fromStdString(FixedPoint::fromDouble(v).toText(decimalSeparator)); };
    return QStringLiteral("Co-ordinates: (%1, %2)").arg(text(x), text(y));
}

} // namespace kurvo::plot
