#pragma once

#include <QWidget>

#include <optional>

// A right-aligned size at the end of a list row, with an optional smaller line under it;
// at least 74 pt wide so the sizes of a list line up.
class OV3SizeLabel : public QWidget
{
    Q_OBJECT
public:
    OV3SizeLabel(const QString& size, std::optional<QString> sub, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    const QString& size() const { return size_; }
    void setSize(const QString& size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString size_;
    std::optional<QString> sub_;
};
