#pragma once

#include <QString>
#include <QUuid>

// One proposal of an error report: a crash of the previous run, an error during the run,
// or the user's own request.
struct ErrorReportRequest {
    enum class Source {
        crash,
        runtime,
        manual,
    };

    QUuid id = QUuid::createUuid();
    Source source = Source::manual;
    QString summary;
    QString category;

    static ErrorReportRequest make(Source source, const QString& summary, const QString& category)
    {
        ErrorReportRequest request;
        request.source = source;
        request.summary = summary;
        request.category = category;
        return request;
    }

    // The Polish label written into reports.
    static QString label(Source source);

    bool operator==(const ErrorReportRequest&) const = default;
};
