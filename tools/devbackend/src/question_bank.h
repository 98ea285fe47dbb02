#pragma once
// The question bank: olympiad and ENEM questions read from the JSON files in data/questions,
// their procedures, answer recording with community statistics and limits, the AI correction
// stand-in and the statement figures.

#include <nlohmann/json.hpp>

#include <string>

namespace devbackend {

class Registry;

// Throws std::runtime_error, naming the question, when the bank files cannot be read or a
// question has no key, a key outside its alternatives or a figure missing from the folder:
// the server does not start on such a bank.
void registerQuestionBank(Registry& registry);

// The same checks on documents already read; `figuresDir` holds the statement figures.
void checkQuestionBank(const nlohmann::json& olympiadDoc, const nlohmann::json& enemDoc,
                       const std::string& figuresDir);

// The folder of the question bank's files ("questions/", "figures/"): PEXARO_DEVBACKEND_DATA or
// the source tree's data folder.
std::string bankDataDir();

// A bank file as parsed JSON, read once per process: the question bank, the simulations, their
// settings and Today all build their tables from the same two files at start. Throws
// std::runtime_error (naming the file) when it cannot be read, nlohmann's error when it is not
// JSON.
const nlohmann::json& bankFile(const std::string& path);

// The AI correction stand-in's score of a written answer: the points of every key point one of
// whose keywords occurs in the answer as whole words (case, accents and dollar signs aside).
int writtenAnswerScore(const nlohmann::json& keyPoints, const std::string& answer);

}  // namespace devbackend
