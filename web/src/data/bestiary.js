// Kept at this path for the modules and documents that name it: the bestiary (./bestiaryTable.js)
// and the conversion of a creature into a follower. Nothing in the client imports this file, so
// the tables never import a rule.
export * from "./bestiaryTable.js";
export { convertMonsterToFollower } from "../rules/followers/bestiary.js";
