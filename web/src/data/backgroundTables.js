// Kept at this path for the modules and documents that name it: the background tables
// (./background.js) and the dice that read them (../rules/character/background.js). Nothing in
// the client imports this file, so the tables never import a rule.
export * from "./background.js";
export * from "../rules/character/background.js";
