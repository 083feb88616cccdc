#pragma once

// What the Qt tests share: a String shows its text when a comparison of it
// fails, and each test class registers itself with the one main
// (QtTestMain.cpp), which runs them in the order they registered.

#include <QObject>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace QTest {

template <>
inline char* toString(const std::string& text)
{
    return qstrdup(('"' + text + '"').c_str());
}

} // namespace QTest

using QtTestFactory = std::unique_ptr<QObject> (*)();

std::vector<QtTestFactory>& QtTests();

template <class Test>
struct QtTestRegistration {
    QtTestRegistration()
    {
        QtTests().push_back([]() -> std::unique_ptr<QObject> { return std::make_unique<Test>(); });
    }
};

#define REGISTER_QT_TEST(Test) static const QtTestRegistration<Test> registered##Test;
