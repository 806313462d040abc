// The Magineer's gadget functions used from the sheet: Arcane battery recharges a Wizard skill;
// Dart amplifier works on its own when a Magic dart rolls a critical.
import { askNumbered, tell } from "../../core/ask.js";
import { listOf } from "../../core/records.js";
import { deployedMagineerGadget, exhaustedWizardSkills } from "../magineer.js";

export const MAGINEER_TEXTS = Object.freeze({
  notDeployed: "Equip and deploy the gadget before using this function.",
  noWizardSkills: "No exhausted Wizard skills to recharge.",
  wizardQuestion: "Choose an exhausted Wizard skill to recharge:",
  invalidWizard: "Invalid Wizard skill selection.",
  amplifierReady: "Dart amplifier is ready: when your Magic dart rolls a critical, you will be offered triple True damage for 1 Focus.",
});

/** The record after using a Magineer function skill, or null (the player was told why). */
export function useGadgetFunction(character, skill) {
  const gadget = deployedMagineerGadget(character, skill.functionId);
  if (!gadget || (skill.gadgetId && gadget.id !== skill.gadgetId)) {
    tell(MAGINEER_TEXTS.notDeployed);
    return null;
  }
  if (skill.functionId === "dart_amplifier") {
    tell(MAGINEER_TEXTS.amplifierReady);
    return null;
  }
  const candidates = exhaustedWizardSkills(character);
  if (candidates.length === 0) {
    tell(MAGINEER_TEXTS.noWizardSkills);
    return null;
  }
  const chosen = askNumbered(MAGINEER_TEXTS.wizardQuestion, candidates, { label: (s) => s.name, invalid: MAGINEER_TEXTS.invalidWizard });
  if (!chosen) return null;
  return {
    ...character,
    skills: listOf(character.skills).map((s) => {
      if (s === chosen) return { ...s, exhausted: false };
      if (s?.id === skill.id) return { ...s, exhausted: true };
      return s;
    }),
  };
}
