// The add operation for the gSOAP peer of the composite-service benchmark (input of
// soapcpp2): the same document/literal wrapped messages as the Calculator's WSDL.
//gsoap ns service name: calculator
//gsoap ns service style: document
//gsoap ns service encoding: literal
//gsoap ns service namespace: http://sample/calculator
//gsoap ns schema namespace: http://sample/calculator
//gsoap ns schema form: qualified
struct ns__addResponse {
    double result;
};
int ns__add(double a, double b, struct ns__addResponse *response);
