#pragma once

#include <QString>
#include <QStringList>

class Form1;

// Ticks the main window's rows from the top, one for each text, and types the texts in;
// a scale, when given, goes into the scale box. The window does not draw.
void tickRows(Form1 &form, const QStringList &texts, const QString &scale = {});
