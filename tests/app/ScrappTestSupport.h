#pragma once

#include "app/Application.h"
#include "app/RunSettings.h"
#include "app/Scrapp.h"
#include "app/ScrappStateGraph.h"
#include "core/Clock.h"
#include "core/ErrorReporting.h"
#include "core/Platform.h"
#include "messenger/Messenger.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace KOLVO::Testing {

// A root graph for the scripted application without the states layer: it
// rests in the end state "EndId" (1 is the built-in one) once it has been
// updated "EndAfter" times; "Refuse" makes it fail to start.
class TestGraph : public Messenger, public ScrappStateGraph {
public:
    TestGraph(const String& name, Messenger* parent, Script* script);
    bool Init() override;
    bool StartGraph() override;
    void UpdateGraph() override;
    bool RestsInEndState(uint32_t& id) override;

    uint32_t updates { 0 };
    uint32_t endAfter { 0 };
    uint32_t endId { 0 };
    bool refuse { false };
    bool started { false };
};

inline uint32_t NewestValue()
{
    const ErrorTree* newest = CurrentErrorRoot().Newest();
    return newest ? uint32_t(newest->Code() & 0xFFFF) : 0;
}

inline std::string NewestText()
{
    const ErrorTree* newest = CurrentErrorRoot().Newest();
    return newest ? newest->Description().ToUtf8() : std::string();
}

// A title folder, an application-data folder and a folder for the
// single-instance locks of its own for each test, and an application whose
// start argument is the title's start script.
class ScrappTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
            m_savedRuntime = old;
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
        Platform::SetApplicationDataOverride(data.Path());
        CurrentErrorRoot().Root().TrimTo(0);
        RunSettings::Current().headless = true;
        RunSettings::Current().fixedClock = true;
        SetClock(&clock);
    }
    void TearDown() override
    {
        application.reset();
        SetClock(nullptr);
        RunSettings::Current() = RunSettings();
        if (m_savedRuntime)
            setenv("XDG_RUNTIME_DIR", m_savedRuntime->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    // Product names differ between test processes, which may run at once.
    static std::string Product(const std::string& name) { return name + " " + std::to_string(::getpid()); }

    std::string StartScript() const { return title / "Start.ini"; }
    void Write(const std::string& relative, const std::string& text) { WriteFile(title / relative, text); }
    std::string UserFolder(const std::string& product) const { return data / ("KOLVO Company/" + product); }

    // A scripted application initialized from the start script given (or
    // the one written before); null when it refuses.
    RefPointer<Scrapp> Make(const std::string& startArgument = "")
    {
        application.reset();
        BasicArray<String> arguments { String("player"),
            String::FromUtf8(startArgument.empty() ? StartScript() : startArgument) };
        application = std::make_unique<Application>(arguments);
        RefPointer<Scrapp> scrapp(new Scrapp);
        if (!scrapp->Init())
            return nullptr;
        return scrapp;
    }

    TempFolder title;
    TempFolder data;
    TempFolder runtime;
    FixedClock clock;
    std::unique_ptr<Application> application;

private:
    std::optional<std::string> m_savedRuntime;
};

} // namespace KOLVO::Testing
