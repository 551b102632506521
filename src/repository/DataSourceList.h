#pragma once

class QComboBox;

// Fills a list of data sources (the connection dialog's, the source-database
// login's) with the entries of DataSourceEntries: a word in the place of a
// data source that cannot be opened shows, but cannot be chosen.
void FillDataSourceList(QComboBox& list);
