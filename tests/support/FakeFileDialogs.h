#pragma once

#include "Platform/FileDialogs.h"

#include <functional>
#include <vector>

// Records every panel asked for and answers as the test chooses; nothing means the user
// dismissed the panel. beforeAnswer runs while the panel is "open", as a user could act then.
class FakeFileDialogs : public Platform::FileDialogs
{
public:
    std::optional<QStringList> openAnswer;
    std::optional<QString> saveAnswer;
    std::function<void()> beforeAnswer;
    std::vector<Platform::OpenPanelRequest> openRequests;
    std::vector<Platform::SavePanelRequest> saveRequests;

    std::optional<QStringList> open(const Platform::OpenPanelRequest& request) override
    {
        openRequests.push_back(request);
        if (beforeAnswer)
            beforeAnswer();
        return openAnswer;
    }

    std::optional<QString> save(const Platform::SavePanelRequest& request) override
    {
        saveRequests.push_back(request);
        if (beforeAnswer)
            beforeAnswer();
        return saveAnswer;
    }
};
