// Kept at this path for the modules and documents that name it. The wizard lives in
// ./creator/CharacterCreatorModal.js; the racial-choice functions offered beside it are rules.
export * from "./creator/CharacterCreatorModal.js";
export { default } from "./creator/CharacterCreatorModal.js";
export { SHAPECHANGER_ANIMALS, STANDARD_ARRAY } from "../rules/character/creator.js";
export { ELEMENT_TYPES } from "../data/races.js";
export { pickRacialElement, racialEffectTexts, repairRacialChoices } from "../rules/character/racialRules.js";
export { handleExhaustSkill } from "../rules/skills/exhaustSkill.js";
export { applyWarlockRoll, pickEvenfall, toggleWarlock, useBloodTap, warlockDie } from "../rules/skills/warlock.js";
