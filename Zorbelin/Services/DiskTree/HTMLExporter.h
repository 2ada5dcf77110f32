#pragma once

#include "Models/FileNode.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Renders a scanned tree as one self-contained HTML page that browses it.
namespace HTMLExporter
{

struct Context {
    std::shared_ptr<FileNode> root;
    QString rootFolderPath;
    // Where the brand logo is looked for, in order; the application's own places when absent.
    std::optional<QStringList> logoCandidates;
};

// Reads the tree and the logo; writes nothing and never fails. The tree must not change
// while the page is built.
QString exportReport(const Context& context);

// A script string literal that is also valid JSON and cannot end the script block.
QString jsonString(QStringView text);
QString htmlEscaped(QString text);
// "data:<mime>;base64,…" of the first readable, non-empty candidate, or nothing.
std::optional<QString> brandLogoDataUri(const QStringList& candidates);
QStringList defaultLogoCandidates();

} // namespace HTMLExporter
