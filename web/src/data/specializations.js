// Kept at this path for the modules and documents that name it: the specialization table
// (./specializationTable.js), the specialization rules and the Wirelinker's "Refined wiring".
// Nothing in the client imports this file, so the tables never import a rule.
export * from "./specializationTable.js";
export {
  classLevelsAfterAdvancing,
  eligibleSpecializations,
  meetsSpecializationRequirements,
  specializationAbilitySkills,
} from "../rules/character/specializations.js";
export { applyRefinedWiring, refinedWiringEligible, refinedWiringPrice } from "../rules/gadgets/refinedWiring.js";
