#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

// The small panel of Show Values: a line for each row, "text = value" in the row's colour on
// the plot's white. It paints its lines itself, so that a pointer move costs the new texts
// and one repaint, not a relayout of labels. A screen reader hears the lines as its name, as
// it hears a label's text, and is told when they change.
class ValuesPanel : public QWidget {
public:
    explicit ValuesPanel(QWidget *parent);

    // The rows' texts before " = " and their colours, when the rows change.
    void setRows(QStringList names, std::vector<QColor> colours);
    // The values after " = ", one for each row, at each move.
    void setValues(const std::vector<std::string> &values);

    // The lines as shown, and their colours.
    const QStringList &lines() const { return lines_; }
    const std::vector<QColor> &colours() const { return colours_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The lines as the accessible name, announced when they change.
    void speak();

    QStringList names_;
    QStringList lines_;
    std::vector<QColor> colours_;
};
