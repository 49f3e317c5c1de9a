#pragma once

#include <QApplication>

#include <memory>

// The process's application object. One place, so that a guard against a
// second instance can take over its construction.
std::unique_ptr<QApplication> createApplication(int& argc, char** argv);
