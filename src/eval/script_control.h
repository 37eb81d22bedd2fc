#pragma once

#include "eval/engine.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <string_view>

// The script component the main window owns as ScriptControl1, on Kurvo's own engine.
// A failing call records the error, emits Error() and then throws the ScriptError.
class ScriptControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Language READ Language WRITE setLanguage)

public:
    explicit ScriptControl(QObject *parent = nullptr);

    QString Language() const { return QStringLiteral("VBScript"); }
    // Only "VBScript" (any case); anything else throws std::invalid_argument.
    void setLanguage(const QString &language);

    Q_INVOKABLE void Reset();
    Q_INVOKABLE void ExecuteStatement(const QString &text);
    Q_INVOKABLE QVariant Eval(const QString &text);

    // Reset, Language "VBScript" and "Dim x": the evaluator as each row of a drawing starts,
    // and as every evaluator that must give the drawing's values at an x starts. Only the
    // declaration can fail, and it comes last.
    void startRow();

    // Without conversion and, once the text is compiled, without allocation.
    void ExecuteStatement(std::string_view utf8Text);
    kurvo::eval::Value EvalValue(std::string_view utf8Text);
    // A literal would convert to QString and to std::string_view alike.
    void ExecuteStatement(const char *utf8Text) { ExecuteStatement(std::string_view(utf8Text)); }

    // The drawing's path: a row's text and its step compiled once (see
    // kurvo::eval::Engine). Preparing never fails and emits nothing; the calls with a
    // handle behave as those with its text, Error() and the throw included.
    kurvo::eval::PreparedExpression prepareExpression(std::string_view utf8Text)
    {
        return engine_.prepareExpression(utf8Text);
    }
    kurvo::eval::PreparedStatement prepareStatement(std::string_view utf8Text)
    {
        return engine_.prepareStatement(utf8Text);
    }
    kurvo::eval::Value EvalValue(kurvo::eval::PreparedExpression &expression);
    void ExecuteStatement(kurvo::eval::PreparedStatement &statement);
    // Engine::evalBlock: samples of (EvalValue(expression), ExecuteStatement(step))
    // while they stay in the Double tier; it never fails, so never emits Error().
    std::size_t evalBlock(kurvo::eval::PreparedExpression &expression, kurvo::eval::PreparedStatement &step,
                          std::size_t lanes, double *values)
    {
        return engine_.evalBlock(expression, step, lanes, values);
    }

    // Engine::setFastPaths: off, the full evaluator runs every sample, so that it can
    // referee the fast ones; nothing else changes.
    void setFastPaths(bool on) { engine_.setFastPaths(on); }

    Q_INVOKABLE int errorNumber() const { return errorNumber_; }
    Q_INVOKABLE QString errorDescription() const { return errorDescription_; }
    Q_INVOKABLE int errorColumn() const { return errorColumn_; }
    // Whether the text failed to compile, so that none of it ran.
    bool errorCompiling() const { return errorCompiling_; }

    kurvo::eval::Engine &engine() { return engine_; }

    // Empty -> invalid, Null -> std::nullptr_t, then bool, quint8, qint16, qint32,
    // float, double and QString.
    static QVariant toVariant(const kurvo::eval::Value &value);

signals:
    void Error();

private:
    [[noreturn]] void report(const kurvo::eval::ScriptError &error);

    kurvo::eval::Engine engine_;
    int errorNumber_ = 0;
    QString errorDescription_;
    int errorColumn_ = 0;
    bool errorCompiling_ = false;
};
