#pragma once
// The "SIMPLENAMES" section as tests give it to the configuration reader: the type names and GUIDs of
// the built-in type codes 1 to 9, 12 to 16, 20 and 26 to 29, in this order.

inline constexpr const char* kTestSimpleNamesSection = "bool;fcc571cc-3a50-4ec6-9241-0726a148299b\n"
                                                       "word;8061d655-bc22-484e-ade6-85ed4be9c605\n"
                                                       "dword;4211fe12-bfb8-4d1e-bb5a-c815e8f1b103\n"
                                                       "int\n"
                                                       "dint;d59be854-1395-4e4f-9cf6-6a4ba4ccdc98\n"
                                                       "uint\n"
                                                       "real;d8f54d4b-661f-407a-ace8-721d1581061b\n"
                                                       "string;49d3a1c9-a834-46c6-9f71-88a69e045a5d\n"
                                                       "task\n"
                                                       "tObject;d07ca5b9-7c97-4b0c-abcf-699a0d8aa2d6\n"
                                                       "ArrayObject\n"
                                                       "QueueObject\n"
                                                       "time;20e24ed4-5954-4aa1-9a01-10874693f4a4\n"
                                                       "date_and_time;2ea20529-63c4-4df0-a3ac-9eff5971977a\n"
                                                       "AnyType;not-a-guid\n";
