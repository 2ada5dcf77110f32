#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class OnboardingState;

// The first-run flow. Its steps come with the onboarding subsystem; until then it offers the
// acceptance of the terms and the finish, which records the completion.
class Onboarding3 : public QWidget
{
    Q_OBJECT
public:
    explicit Onboarding3(std::function<void()> onFinish, QWidget* parent = nullptr);
    ~Onboarding3() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<OnboardingState> state_;
};
