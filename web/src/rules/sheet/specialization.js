// Choosing the one specialization from the sheet.
import { findSpecialization } from "../../data/specializationTable.js";
import { eligibleSpecializations, specializationAbilitySkills } from "../character/specializations.js";
import { listOf } from "../core/records.js";
import { tell } from "../core/ask.js";

export const SPECIALIZATION_NOT_OPEN = "That specialization is not open to this character.";

export function specializationChoices(character) {
  return eligibleSpecializations(character);
}

/** Takes the specialization for good and adds its abilities the character does not own yet. */
export function chooseSpecialization(character, name, ms = Date.now()) {
  const record = findSpecialization(name);
  if (!record || !eligibleSpecializations(character).includes(record)) {
    tell(SPECIALIZATION_NOT_OPEN);
    return null;
  }
  const skills = listOf(character.skills);
  return {
    ...character,
    specialization: record.name,
    skills: [...skills, ...specializationAbilitySkills(record, skills, ms)],
  };
}
