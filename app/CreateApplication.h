#pragma once

#include <QApplication>

#include <memory>

// The process's application object, which also keeps a second instance
// from starting.
std::unique_ptr<QApplication> createApplication(int& argc, char** argv);
