#pragma once

#include <QByteArrayView>
#include <QString>

// ISO-8859-2 and Windows-1250 give four bytes letters of both, other letters in each: A5, B9, BC
// and BE are Ľ š ź ž in the one and Ą ą Ľ ľ in the other. Which is meant, the bytes cannot say;
// the language can: š and ž with č or ř are Czech, Slovak, Slovene or Croatian, ą with ł and ę
// is Polish, ľ with ä or ô Slovak.

// "ISO-8859-2" or "Windows-1250", the page in which more of the sample's letters beyond ASCII
// belong to the alphabet of one Central European language; empty where both read them alike well.
QString codePageByLanguage(QByteArrayView sample);
