#pragma once

#include "DesignSystem3/Surfaces/OV3SheetPanel.h"
#include "Services/Junk/SafeTrashCleaner.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class FullFileListLoader;
class FullFileListModel;
class FullFileListView;
class QLabel;
class QLineEdit;
class QStackedWidget;
class SymbolGlyph;

// The sheet that lists, path by path, what lies behind some cleaning targets. It only shows:
// paths stream in from the cleaner's listing in batches, a typed text filters them, and the
// only action is closing. Loading starts when the sheet is shown and stops when it goes.
class FullFileListSheet : public OV3SheetPanel
{
    Q_OBJECT
public:
    static constexpr int bigListThreshold = 50'000;
    static constexpr QSize fixedSize { 720, 640 };

    struct Input {
        // The title of the row whose files are listed; none for the whole selection.
        std::optional<QString> title;
        QSet<QString> targetPaths;
        // What the estimate counted for these targets.
        int totalFileCount = 0;
        qint64 totalBytes = 0;
        bool hasHardDelete = false;
    };

    FullFileListSheet(Input input, SafeTrashCleaner cleaner, std::function<void()> dismiss,
        QWidget* parent = nullptr);
    ~FullFileListSheet() override;

    const Input& input() const { return input_; }
    FullFileListModel& model() const { return *model_; }
    QSize sizeHint() const override { return fixedSize; }

    // "Wczytano 5000 z ~12000" while loading, "Wczytano 12000" after.
    static QString loadingText(int loaded, int expected, bool loading);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startLoading();
    void refresh();
    QWidget* header();
    QWidget* summary();
    QWidget* banner();
    QWidget* filterBar();
    QWidget* footer();

    Input input_;
    SafeTrashCleaner cleaner_;
    std::function<void()> dismiss_;
    FullFileListModel* model_ = nullptr;
    std::unique_ptr<FullFileListLoader> loader_;
    QWidget* spinner_ = nullptr;
    QLabel* loadingLabel_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QWidget* clearFilter_ = nullptr;
    QLabel* matchCount_ = nullptr;
    QStackedWidget* listArea_ = nullptr;
    QWidget* banner_ = nullptr;
    FullFileListView* list_ = nullptr;
    SymbolGlyph* emptySymbol_ = nullptr;
    QLabel* emptyText_ = nullptr;
};
