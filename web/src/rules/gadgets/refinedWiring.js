// "Refined wiring": the first use of an eligible Sneaky, Tricky or Utility function costs no
// complexity; the price of adding a function and every gadget's total follow from that.
import { GADGET_FUNCTIONS, findGadgetFunction, functionNameMatches } from "../../data/gadgetFunctions.js";
import { REFINED_WIRING_DESCRIPTION } from "../../data/specializationTable.js";
import { listOf } from "../core/records.js";

const REFINED_WIRING_SKILL_IDS = Object.freeze(["tinker_sneaky", "tinker_tricky", "tinker_utility"]);

function complexityOf(value) {
  return typeof value === "number" && Number.isFinite(value) ? value : undefined;
}

function modeIndexOf(gadget, functionId) {
  const raw = gadget?.functionModes?.[functionId];
  const index = Number(raw);
  return Number.isInteger(index) && index >= 0 ? index : 0;
}

function storedFunctionIds(gadget) {
  return listOf(gadget?.functionIds);
}

function storedFunctionNames(gadget) {
  return listOf(gadget?.functions);
}

/**
 * True when Refined wiring can make this function free for the character: a Sneaky, Tricky or
 * Utility function whose skill the character owns, and the character owns "Refined wiring".
 */
export function refinedWiringEligible(character, gadgetFunction) {
  const skillId = gadgetFunction?.associatedSkillId;
  if (!REFINED_WIRING_SKILL_IDS.includes(skillId)) return false;
  const skills = listOf(character?.skills);
  if (!skills.some((skill) => skill?.name === "Refined wiring")) return false;
  return skills.some((skill) =>
    typeof skill?.id === "string" && (skill.id === skillId || skill.id.startsWith(`${skillId}_`)));
}

function gadgetUsesFunction(gadget, gadgetFunction) {
  const ids = storedFunctionIds(gadget);
  if (ids.length > 0) return ids.includes(gadgetFunction.id);
  return storedFunctionNames(gadget).some((name) => functionNameMatches(name, gadgetFunction.name));
}

/**
 * What adding this function (in `mode`, a mode record or index) costs now. An eligible function
 * is free unless one of `gadgets` (default: the character's) already uses it.
 */
export function refinedWiringPrice(character, gadgetFunction, mode, gadgets) {
  const chosenMode = typeof mode === "number" ? gadgetFunction?.modes?.[mode] : mode;
  const base = complexityOf(chosenMode?.complexity) ?? complexityOf(gadgetFunction?.complexity) ?? 0;
  if (!refinedWiringEligible(character, gadgetFunction)) return base;
  const list = Array.isArray(gadgets) ? gadgets : listOf(character?.gadgets);
  return list.some((gadget) => gadgetUsesFunction(gadget, gadgetFunction)) ? base : 0;
}

function resolveFunctionIds(gadget, functions) {
  const ids = storedFunctionIds(gadget);
  if (ids.length > 0) return ids;
  // Older gadgets store names only, sometimes with a suffix such as "Smoke puff (left arm)".
  return storedFunctionNames(gadget)
    .map((name) => functions.find((record) => functionNameMatches(name, record?.name))?.id)
    .filter((id) => id !== undefined);
}

function sameList(a, b) {
  return Array.isArray(a) && Array.isArray(b) && a.length === b.length && a.every((v, i) => v === b[i]);
}

/**
 * Recomputes every gadget's `totalComplexity` and `refinedWiringFreeIds`: walking the gadgets in
 * order, the first use of each eligible function is free, every later use pays. Also keeps the
 * text of an owned "Refined wiring" current.
 * @returns the same object when nothing changed
 */
export function applyRefinedWiring(character, functionList = GADGET_FUNCTIONS) {
  if (!character || typeof character !== "object") return character;
  const functions = listOf(functionList);
  const madeFree = new Set();
  let changed = false;

  const gadgets = Array.isArray(character.gadgets) ? character.gadgets : undefined;
  const nextGadgets = gadgets?.map((gadget) => {
    if (!gadget || typeof gadget !== "object") return gadget;
    let total = 0;
    const freeIds = [];
    for (const id of resolveFunctionIds(gadget, functions)) {
      const definition = findGadgetFunction(id, functions);
      if (!definition) continue;
      const mode = definition.modes?.[modeIndexOf(gadget, id)];
      const cost = complexityOf(mode?.complexity) ?? complexityOf(definition.complexity) ?? 0;
      if (refinedWiringEligible(character, definition) && !madeFree.has(id)) {
        madeFree.add(id);
        freeIds.push(id);
      } else {
        total += cost;
      }
    }
    if (gadget.totalComplexity === total && sameList(gadget.refinedWiringFreeIds, freeIds)) return gadget;
    changed = true;
    return { ...gadget, totalComplexity: total, refinedWiringFreeIds: freeIds };
  });

  const skills = Array.isArray(character.skills) ? character.skills : undefined;
  const nextSkills = skills?.map((skill) => {
    if (skill?.name !== "Refined wiring" || skill.description === REFINED_WIRING_DESCRIPTION) return skill;
    changed = true;
    return { ...skill, description: REFINED_WIRING_DESCRIPTION };
  });

  if (!changed) return character;
  return {
    ...character,
    ...(nextGadgets ? { gadgets: nextGadgets } : {}),
    ...(nextSkills ? { skills: nextSkills } : {}),
  };
}
