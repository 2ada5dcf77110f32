#pragma once

#include "DesignSystem3/Controls/OV3Binding.h"
#include "DesignSystem3/Motion/OV3Transition.h"

#include <QDateTime>
#include <QWidget>

#include <memory>

class LargeFile;
class QMenu;

// One row of the large-files list: the tick box, the tile with the extension, the name and
// folder with the file's age and a size meter, the age badge and the size. The pointer
// tints it; its context menu reveals the file in the file manager or copies its path. The
// tick box writes through the binding it is given, nothing else is decided here.
class LargeFileRow3 : public QWidget
{
    Q_OBJECT
public:
    LargeFileRow3(std::shared_ptr<LargeFile> file, OV3Binding<bool> isSelected,
        double meterFraction, bool showsDivider, const QString& home, const QDateTime& now,
        QWidget* parent = nullptr);

    const std::shared_ptr<LargeFile>& file() const { return file_; }
    bool isHovered() const { return hovered_; }
    bool showsDivider() const { return showsDivider_; }
    // The name as it is drawn at the row's width now.
    QString nameAsDrawn() const;
    // The context menu's two items, built anew for each opening.
    QMenu* makeMenu(QWidget* parent);
    void revealInFileManager() const;
    void copyPath() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setHovered(bool hovered);

    std::shared_ptr<LargeFile> file_;
    bool showsDivider_;
    bool hovered_ = false;
    OV3Transition hover_;
    QWidget* name_ = nullptr;
};
