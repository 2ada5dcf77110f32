#pragma once

#include "support/FakeCodeSigning.h"
#include "support/FakePrivacyGate.h"
#include "support/FakeProcessRunner.h"
#include "support/FakeToolPaths.h"
#include "support/MacHomeBuilder.h"

#include "Platform/Seam.h"

#include <gtest/gtest.h>

#include <memory>

// A fake Mac with the seams the startup engines reach: its folders, code signatures that a
// test describes, a privacy gate left to the file probe, and launchctl and osascript
// answered by a fake runner.
class StartupFixture : public ::testing::Test
{
protected:
    MacHomeBuilder mac;
    std::shared_ptr<FakeCodeSigning> signing = std::make_shared<FakeCodeSigning>();
    std::shared_ptr<FakePrivacyGate> gate
        = std::make_shared<FakePrivacyGate>(FakePrivacyGate::State::probe);
    std::shared_ptr<FakeProcessRunner> runner = std::make_shared<FakeProcessRunner>();
    std::shared_ptr<FakeToolPaths> tools = std::make_shared<FakeToolPaths>();

    StartupFixture()
    {
        tools->tools.insert(QStringLiteral("/bin/launchctl"), QStringLiteral("/bin/launchctl"));
        tools->tools.insert(
            QStringLiteral("/usr/bin/osascript"), QStringLiteral("/usr/bin/osascript"));
    }

    // A program the fake signing calls unsigned.
    void unsignedProgram(const QString& path)
    {
        signing->signatures.insert(path, { Platform::CodeSigning::unsigned_, std::nullopt, {} });
    }

private:
    Platform::ScopedSeam<Platform::Paths> pathsSeam_ { mac.paths() };
    Platform::ScopedSeam<Platform::CodeSigning> signingSeam_ { signing };
    Platform::ScopedSeam<Platform::PrivacyGate> gateSeam_ { gate };
    Platform::ScopedSeam<Platform::ProcessRunner> runnerSeam_ { runner };
    Platform::ScopedSeam<Platform::ToolPaths> toolsSeam_ { tools };
};
