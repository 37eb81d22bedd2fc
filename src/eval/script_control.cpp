/*
 * Wraps the engine in a Qt object. Each call, with text or with a prepared handle, goes to the
 * engine, and a ScriptError it throws passes through report. report records the error, emits
 * Error() and rethrows. QString texts are converted to UTF-8 first, and results are converted to
 * QVariant.
 */
#include "eval/script_control.h"

#include <QLocale>

#include <stdexcept>

using kurvo::eval::ScriptError;
using kurvo::eval::Value;
using kurvo::eval::ValueType;

ScriptControl::ScriptControl(QObject *parent) : QObject(parent)
{
    engine_.setDecimalSeparator(QLocale::system().decimalPoint().toStdString());
}

void ScriptControl::setLanguage(const QString &language)
{
    // The check is the setter's only effect, since Language() always answers VBScript.
    if (language.compare(QLatin1String("VBScript"), Qt::CaseInsensitive) != 0)
        throw std::invalid_argument("Invalid property value: Language '" + language.toStdString() + "'");
}

void ScriptControl::Reset()
{
    engine_.Reset();
}

void ScriptControl::startRow()
{
    Reset();
    setLanguage(QStringLiteral("VBScript"));
    // Goes through the reporting wrapper, so a failing declaration records the error and emits
    // Error() like any other call.
    ExecuteStatement("Dim x");
}

void ScriptControl::report(const ScriptError &error)
{
    // The fields are set before the signal so that handlers of Error() can read them.
    errorNumber_ = error.number;
    errorDescription_ = QString::fromStdString(error.what());
    errorColumn_ = error.column;
    errorCompiling_ = error.compiling;
    emit Error();
    throw error;
}

void ScriptControl::ExecuteStatement(std::string_view utf8Text)
{
    try {
        engine_.ExecuteStatement(utf8Text);
    } catch (const ScriptError &error) {
        report(error);
    }
}

Value ScriptControl::EvalValue(std::string_view utf8Text)
{
    try {
        return engine_.Eval(utf8Text);
    } catch (const ScriptError &error) {
        // report never returns, so no value is needed after it.
        report(error);
    }
}

void ScriptControl::ExecuteStatement(kurvo::eval::PreparedStatement &statement)
{
    try {
        engine_.ExecuteStatement(statement);
    } catch (const ScriptError &error) {
        report(error);
    }
}

Value ScriptControl::EvalValue(kurvo::eval::PreparedExpression &expression)
{
    try {
        return engine_.Eval(expression);
    } catch (const ScriptError &error) {
        report(error);
    }
}

void ScriptControl::ExecuteStatement(const QString &text)
{
    // The named buffer keeps the bytes alive for as long as the view is used.
    const QByteArray utf8 = text.toUtf8();
    ExecuteStatement(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QVariant ScriptControl::Eval(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return toVariant(EvalValue(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
}

QVariant ScriptControl::toVariant(const Value &value)
{
    switch (value.type()) {
    case ValueType::Null: return QVariant::fromValue(nullptr);
    case ValueType::Boolean: return QVariant(value.asBoolean());
    case ValueType::Byte: return QVariant::fromValue<quint8>(value.asByte());
    case ValueType::Integer: return QVariant::fromValue<qint16>(value.asInteger());
    case ValueType::Long: return QVariant::fromValue<qint32>(value.asLong());
    case ValueType::Single: return QVariant::fromValue<float>(value.asSingle());
    case ValueType::Double: return QVariant(value.asDouble());
    case ValueType::String: return QVariant(QString::fromStdString(value.asString()));
    // Empty and any other type give an invalid QVariant.
    default: return QVariant();
    }
}
