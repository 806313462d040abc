// Repairs of skill entries: texts, tags and Focus costs follow the current tables.
import { VAELMOOR_CLASSES } from "../../data/classTable.js";
import { VAELMOOR_SPECIALIZATIONS } from "../../data/specializationTable.js";
import { isRecord, listOf } from "../../rules/core/records.js";
import { isAdaptablePick, withoutRacialMarks } from "../../rules/character/racialRules.js";

const SPECIALIZATION_ABILITY_SOURCES = {
  "Army of one": "Phantom",
  "Divine grace": "Paladin",
  "Alchemical receptiveness": "Eldritch",
};

function specializationAbility(specializationName, abilityName) {
  const specialization = VAELMOOR_SPECIALIZATIONS.find((entry) => entry.name === specializationName);
  return listOf(specialization?.abilities).find((ability) => ability?.name === abilityName);
}

function classTemplate(className, skillName) {
  const classRecord = VAELMOOR_CLASSES.find((entry) => entry.name === className);
  return listOf(classRecord?.skills).find((template) => template.name === skillName);
}

const sameTags = (a, b) =>
  Array.isArray(a) && Array.isArray(b) && a.length === b.length && a.every((tag, i) => tag === b[i]);

// Step 7: descriptions, tags and Focus costs follow the current class and specialization tables.
export function refreshSkills(skills, character) {
  let repaired = false;
  const result = skills.map((original) => {
    if (!isRecord(original)) return original;
    let skill = original;
    const source = SPECIALIZATION_ABILITY_SOURCES[skill.name];
    const appliesHere =
      source &&
      (skill.name !== "Alchemical receptiveness" ||
        skill.origin === "Specialization" ||
        character.specialization === "Eldritch");
    if (appliesHere) {
      const ability = specializationAbility(source, skill.name);
      if (ability && typeof ability.description === "string" && skill.description !== ability.description) {
        skill = { ...skill, description: ability.description };
      }
    }
    const followsClassTable =
      skill.origin === "Class" ||
      (skill.origin === "Race" && Boolean(skill.className) && skill.name !== "Elemental bolt");
    const template = followsClassTable ? classTemplate(skill.className, skill.name) : undefined;
    if (template) {
      const stale =
        skill.description !== template.description ||
        !sameTags(skill.typeTags, template.typeTags) ||
        skill.focusCost !== template.focusCost;
      if (stale) {
        skill = { ...skill, description: template.description, typeTags: [...template.typeTags] };
        if (template.focusCost === undefined) delete skill.focusCost;
        else skill.focusCost = template.focusCost;
      }
    }
    if (skill !== original) repaired = true;
    return skill;
  });
  return { skills: result, repaired };
}

export const RECHARGE_DESCRIPTION =
  "Jolt a spent gadget back to life with a burst of stored power and a well-placed whack: one " +
  "exhausted gadget function of your choice is ready to use again. Recharge is then exhausted until you rest.";

// Step 8: Tinkers with mad-genius functions always know how to recharge them.
export function addMissingRecharge(skills) {
  const names = new Set(skills.filter(isRecord).map((skill) => skill.name));
  if (!names.has("Mad-genius Functions") || names.has("Recharge")) return { skills, repaired: false };
  const template = classTemplate("Tinker", "Recharge");
  const recharge = {
    id: "tinker_recharge",
    name: "Recharge",
    className: "Tinker",
    description: template?.description ?? RECHARGE_DESCRIPTION,
    typeTags: template ? [...template.typeTags] : ["Rest"],
    origin: "Class",
    exhausted: false,
  };
  if (template?.focusCost !== undefined) recharge.focusCost = template.focusCost;
  return { skills: [...skills, recharge], repaired: true };
}

// Step 9: a Human's Adaptable pick is a class skill; the racial name an older sheet wrote onto it
// ("Parry (Human)") goes.
export function unmarkAdaptablePicks(skills, character) {
  let repaired = false;
  const result = skills.map((skill) => {
    if (!isAdaptablePick(character, skill)) return skill;
    const plain = withoutRacialMarks(skill);
    if (plain !== skill) repaired = true;
    return plain;
  });
  return { skills: result, repaired };
}
