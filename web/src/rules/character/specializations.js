// Specialization rules: who may take which path, and the ability entries a path grants.
import { VAELMOOR_SPECIALIZATIONS } from "../../data/specializationTable.js";

/** True when every requirement (class → minimum level) holds for those class levels. */
export function meetsSpecializationRequirements(specializationRecord, classLevels) {
  const levels = classLevels && typeof classLevels === "object" ? classLevels : {};
  return Object.entries(specializationRecord?.requirements ?? {}).every(
    ([className, minimum]) => (Number(levels[className]) || 0) >= minimum,
  );
}

/** The class levels after taking one more level in that class. */
export function classLevelsAfterAdvancing(classLevels, className) {
  const levels = { ...(classLevels ?? {}) };
  levels[className] = (Number(levels[className]) || 0) + 1;
  return levels;
}

/**
 * The specializations this character may choose: none once one is chosen, else every one whose
 * requirements hold for `classLevels` (pass the levels after the level being taken).
 */
export function eligibleSpecializations(character, classLevels = character?.classLevels) {
  if (character?.specialization) return [];
  return VAELMOOR_SPECIALIZATIONS.filter((record) => meetsSpecializationRequirements(record, classLevels));
}

/**
 * The skill entries a specialization adds: its abilities whose names the character does not
 * already own.
 */
export function specializationAbilitySkills(specializationRecord, ownedSkills, ms = Date.now()) {
  const owned = new Set((ownedSkills ?? []).map((skill) => skill?.name));
  return (specializationRecord?.abilities ?? [])
    .filter((entry) => !owned.has(entry.name))
    .map((entry) => ({
      id: `spec_${entry.name.toLowerCase().replace(/\s+/g, "_")}_${ms}`,
      name: entry.name,
      description: entry.description,
      typeTags: [...entry.typeTags],
      origin: "Specialization",
      exhausted: false,
    }));
}
