/*
 * Switches Qt's own texts between English and Simplified Chinese and looks up single ones. Both
 * functions work through RunOnUiThread, which returns after the task has finished, so the lambdas
 * may fill the callers' locals by reference.
 */
#include "platform/ToolkitLanguage.h"

#include "platform/QtBridge.h"
#include "platform/UiLoop.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

BOOL SetToolkitLanguage(LANGID language)
{
    BOOL set = FALSE;
    RunOnUiThread([&] {
        // One translator for the program's life, dropped for English.
        static QTranslator* translator = nullptr;
        if (translator != nullptr) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
            translator = nullptr;
        }
        // Qt's source texts are English, so with the old translator gone nothing needs loading.
        if (language != LANG_ID_CHINESE_SIMPLIFIED) {
            set = TRUE;
            return;
        }
        auto* chinese = new QTranslator;
        if (!chinese->load(QLocale(QLocale::Chinese, QLocale::China), u"qtbase"_qs, u"_"_qs,
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            // The earlier translator is already gone, so a failed load leaves English and FALSE.
            delete chinese;
            return;
        }
        QCoreApplication::installTranslator(chinese);
        translator = chinese;
        set = TRUE;
    });
    return set;
}

CString ToolkitText(const char* context, const char* source)
{
    CString text;
    RunOnUiThread([&] { text = FromQString(QCoreApplication::translate(context, source)); });
    return text;
}
