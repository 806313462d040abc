// Magineer abilities "Arcane battery" and "Dart amplifier": the abilities only
// unlock gadget functions of the same names; the functions do the work once a
// gadget carrying them is worn and deployed.

import { MAGINEER_UNLOCK_TEXT } from "../../data/specializationTable.js";
import { characterGadgets, isGadgetWornAndDeployed } from "../gadgets/gadgetState.js";
import { listOf } from "../core/records.js";

export { MAGINEER_UNLOCK_TEXT };

export const MAGINEER_FUNCTION_IDS = Object.freeze(["arcane_battery", "dart_amplifier"]);

const UNLOCK_NAME_BY_FUNCTION = Object.freeze({
  arcane_battery: "Arcane battery",
  dart_amplifier: "Dart amplifier",
});

const UNLOCK_NAMES = Object.values(UNLOCK_NAME_BY_FUNCTION);

function skillsOf(character) {
  return listOf(character?.skills);
}

function isUnlockEntry(skill) {
  return (
    skill?.description === MAGINEER_UNLOCK_TEXT &&
    Array.isArray(skill.typeTags) &&
    skill.typeTags.length === 1 &&
    skill.typeTags[0] === "Passive"
  );
}

/**
 * Older records stored the Magineer abilities as usable skills; they are
 * unlocks. Gadget function skills of the same names stay as they are.
 */
export function upgradeLegacyMagineerSkills(character) {
  const isMagineer = character?.specialization === "Magineer";
  const skills = skillsOf(character).map((skill) => {
    if (!skill || !UNLOCK_NAMES.includes(skill.name) || skill.isGadgetFunction) return skill;
    if (!isMagineer && skill.origin !== "Specialization") return skill;
    if (isUnlockEntry(skill)) return skill;
    const { focusCost, ...rest } = skill;
    return { ...rest, description: MAGINEER_UNLOCK_TEXT, typeTags: ["Passive"], exhausted: false };
  });
  return { ...character, skills };
}

function carriesFunction(gadget, functionId, unlockName) {
  if (Array.isArray(gadget.functionIds) && gadget.functionIds.includes(functionId)) return true;
  return (
    Array.isArray(gadget.functions) &&
    gadget.functions.some((name) => name === unlockName || (typeof name === "string" && name.startsWith(`${unlockName} (`)))
  );
}

/** The worn, deployed gadget that carries this Magineer function, or null. */
export function deployedMagineerGadget(character, functionId) {
  if (typeof functionId !== "string" || !Object.hasOwn(UNLOCK_NAME_BY_FUNCTION, functionId)) return null;
  const unlockName = UNLOCK_NAME_BY_FUNCTION[functionId];
  const ownsUnlock = skillsOf(character).some((s) => s?.name === unlockName && !s.isGadgetFunction);
  if (!ownsUnlock) return null;
  return (
    characterGadgets(character).find((g) => isGadgetWornAndDeployed(g) && carriesFunction(g, functionId, unlockName)) ?? null
  );
}

/** Wizard skills that Arcane battery may recharge. */
export function exhaustedWizardSkills(character) {
  return skillsOf(character).filter((s) => s && !s.isGadgetFunction && s.exhausted && s.className === "Wizard");
}

/** The triple-damage offer for a critical Magic dart, or null when it does not apply. */
export function magicDartAmplifierOffer(character, skill, result) {
  if (skill?.name !== "Magic dart" || skill.isGadgetFunction) return null;
  if (!result?.isCritical) return null;
  if (!(Number(character?.focus) >= 1)) return null;
  const total = result.total;
  if (typeof total !== "number" || !Number.isFinite(total) || total <= 0) return null;
  const gadget = deployedMagineerGadget(character, "dart_amplifier");
  if (!gadget) return null;
  return { gadget, normalDamage: total, tripleDamage: 3 * total, cost: 1 };
}
