// One QApplication for a test program, on the offscreen platform so no display is needed.
// Made only when tests run, not when they are listed. Each Qt test program registers it
// once: BW_QT_TEST_ENVIRONMENT("bw_view_tests").
#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace bw::test {

// The application is a QApplication or the program's own subclass of it.
template <class App = QApplication>
class QtEnvironment : public ::testing::Environment {
public:
    explicit QtEnvironment(const char* program) : name_(program) {}
    void SetUp() override {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        argv_[0] = name_.data();
        app_ = new App(argc_, argv_);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    std::string name_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    QApplication* app_ = nullptr;
};

}  // namespace bw::test

#define BW_QT_TEST_ENVIRONMENT_OF(program, App)                                        \
    namespace {                                                                        \
    [[maybe_unused]] ::testing::Environment* const bwQtTestEnvironment =               \
        ::testing::AddGlobalTestEnvironment(new ::bw::test::QtEnvironment<App>(program)); \
    }
#define BW_QT_TEST_ENVIRONMENT(program) BW_QT_TEST_ENVIRONMENT_OF(program, QApplication)
