// The Magineer's gadget functions used from the sheet: Arcane battery recharges a Wizard skill;
// Dart amplifier works on its own when a Magic dart rolls a critical.
import { listOf } from "../../core/records.js";
import { deployedMagineerGadget, exhaustedWizardSkills } from "../magineer.js";

export const MAGINEER_TEXTS = Object.freeze({
  notDeployed: "Equip and deploy the gadget before using this function.",
  noWizardSkills: "No exhausted Wizard skills to recharge.",
  wizardQuestion: "Choose an exhausted Wizard skill to recharge:",
  invalidWizard: "Invalid Wizard skill selection.",
  amplifierReady: "Dart amplifier is ready: when your Magic dart rolls a critical, you will be offered triple True damage for 1 Focus.",
});

/**
 * Using a Magineer function skill, as an answer: Arcane battery lists the exhausted Wizard skills
 * as its question and, with the position chosen in `answers`, answers { character } with that
 * one ready and itself spent; a refusal (or the amplifier's note) is its message alone.
 */
export function gadgetFunctionAnswer(character, skill, answers = []) {
  const gadget = deployedMagineerGadget(character, skill.functionId);
  if (!gadget || (skill.gadgetId && gadget.id !== skill.gadgetId)) return { messages: [MAGINEER_TEXTS.notDeployed] };
  if (skill.functionId === "dart_amplifier") return { messages: [MAGINEER_TEXTS.amplifierReady] };
  const candidates = exhaustedWizardSkills(character);
  if (candidates.length === 0) return { messages: [MAGINEER_TEXTS.noWizardSkills] };
  if (answers.length === 0) {
    return { question: { heading: MAGINEER_TEXTS.wizardQuestion, options: candidates.map((s) => s.name), invalid: MAGINEER_TEXTS.invalidWizard } };
  }
  const chosen = candidates[answers[0]];
  if (!chosen) return { messages: [MAGINEER_TEXTS.invalidWizard] };
  return {
    character: {
      ...character,
      skills: listOf(character.skills).map((s) => {
        if (s === chosen) return { ...s, exhausted: false };
        if (s?.id === skill.id) return { ...s, exhausted: true };
        return s;
      }),
    },
  };
}
