#pragma once

#include "App/AppState.h"
#include "Services/SmartCare/SmartCareOrchestrator.h"
#include "Views3/Sidebar3.h"
#include "support/FakeAccessibility.h"
#include "support/ShellHarness.h"

#include <gtest/gtest.h>

#include <memory>

// A sidebar on its own, past the onboarding, over a fake accessibility the test can set.
class SidebarFixture : public ::testing::Test
{
protected:
    SidebarFixture() { shell.completeOnboarding(); }

    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> seam { accessibility };
    ShellHarness shell;
    std::unique_ptr<AppState> app = shell.makeState();
    SmartCareOrchestrator orchestrator;
    Sidebar3 sidebar { *app, orchestrator, shell.logger() };
};
