export const greeting = "Well met, traveller";
