#pragma once

#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <vector>

// One stretch of a styled paragraph: its text, taken as it is, and whether it stands out.
struct OV3TextRun {
    QString text;
    bool emphasised = false;
    bool operator==(const OV3TextRun&) const = default;
};

using OV3TextRuns = QList<OV3TextRun>;

// The runs' texts one after another, as they are read aloud.
QString ov3PlainText(const OV3TextRuns& runs);

// A wrapping paragraph made of runs, some of them emphasised (bold, in their own colour).
// The runs are laid out as formats over plain text, so names from outside are never read
// as markup.
class OV3StyledText : public QWidget
{
    Q_OBJECT
public:
    OV3StyledText(const OV3TextRuns& runs, const OV3Font& font, const QColor& color,
        const QColor& emphasisColor, QWidget* parent = nullptr);

    void setRuns(const OV3TextRuns& runs);
    const OV3TextRuns& runs() const { return runs_; }
    QString text() const { return ov3PlainText(runs_); }
    void setLineSpacing(qreal extra);
    void setAlignment(Qt::Alignment alignment);

    // The lines as laid out at a width.
    QStringList linesForWidth(qreal width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Layout;
    void layOut(Layout& layout, qreal width) const;

    OV3TextRuns runs_;
    OV3Font font_;
    QColor color_;
    QColor emphasisColor_;
    qreal lineSpacing_ = 0;
    Qt::Alignment alignment_ = Qt::AlignLeft;
};
