// Kept at this path for the modules and documents that name it. The dialog lives in
// ./dice/DiceRollerModal.js; the tinker helpers offered beside it are rules, kept under their
// readable names in ../rules/gadgets/ (gt, ga, gi and tg are their short names).
export * from "./dice/DiceRollerModal.js";
export { default } from "./dice/DiceRollerModal.js";
export { automaticGadgetReaction, revertElementalDismissed } from "../rules/gadgets/tinkerRules.js";
export { computeMechlingStats } from "../rules/gadgets/mechlingStats.js";
export {
  SWITCHED_FUNCTION_CONDITIONS,
  gadgetGrantedConditions as tg,
  gadgetSkillRolls as gt,
} from "../rules/gadgets/gadgetSkills.js";
export { activateGadgetFunction as ga } from "../rules/gadgets/gadgetActions.js";
export { gadgetSkillControl as gi } from "./sheet/gadgetSkillControl.js";
