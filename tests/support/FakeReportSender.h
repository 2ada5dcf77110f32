#pragma once

#include "Services/Core/ErrorReportCenter.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QPromise>

#include <memory>
#include <vector>

// Stands in for the web service's bug-report action: keeps every report until the test
// answers it, so the centre's sending state can be seen while a report is on its way.
class FakeReportSender
{
public:
    struct Report {
        QString message;
        QString email;
        std::shared_ptr<QPromise<HubResponse>> reply;
    };

    ErrorReportCenter::Dependencies dependencies()
    {
        ErrorReportCenter::Dependencies result;
        result.send = [this](const QString& message, const QString& email, const QString&) {
            auto reply = std::make_shared<QPromise<HubResponse>>();
            reply->start();
            reports.push_back({ message, email, reply });
            return reply->future();
        };
        return result;
    }

    // Answers the newest report and lets the centre see the answer.
    void answer(const HubResponse& response)
    {
        reports.back().reply->addResult(response);
        reports.back().reply->finish();
        deliver();
    }

    void accept(const std::optional<QString>& reportID)
    {
        HubResponse response;
        response.success = true;
        QJsonObject data;
        if (reportID)
            data.insert(QStringLiteral("report_id"), *reportID);
        response.data = data;
        answer(response);
    }

    void refuse(const std::optional<QString>& error)
    {
        HubResponse response;
        response.success = false;
        response.error = error;
        answer(response);
    }

    // Posted work (the log's error notices, the answers' continuations) runs now.
    static void deliver()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
    }

    std::vector<Report> reports;
};
