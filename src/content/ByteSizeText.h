#pragma once

#include <QString>

// A byte count as a short text: below 1024 the plain number ("512"), else the count in KB, MB, GB
// or TB with two decimals ("1.50 KB"); TB is the largest unit ("4096.00 TB").
QString formatByteSize(qint64 bytes);
