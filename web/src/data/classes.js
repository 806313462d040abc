// Kept at this path for the modules and documents that name it: the class table (./classTable.js)
// and the Warlock's summoning and "Second calling" that are offered beside it. Nothing in the
// client imports this file, so the tables never import a rule.
export * from "./classTable.js";
export { summonEvenfallPet, useSecondCalling } from "../rules/followers/evenfallSummons.js";
